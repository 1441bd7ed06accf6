#pragma once

#include "screens/home/home_context.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace corvane {

class Updater;

// The update card: the offered version, the second line, and either the
// "Обновить" button or the download's progress. One press downloads and
// installs through the updater; a refused elevation is explained on the
// card, any other failure opens the download page in the browser.
class UpdateCardModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    // The bar runs without a fill until a fraction is known.
    Q_PROPERTY(bool indeterminate READ indeterminate NOTIFY changed)
    Q_PROPERTY(double progress READ progressValue NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)

public:
    static inline const QString refusedHint
        = QStringLiteral("Нужно разрешение Windows — нажмите «Обновить» и ответьте «Да»");

    UpdateCardModel(HomeContext context, Updater &updater, QObject *parent = nullptr);

    bool shown() const;
    QString title() const;
    QString hint() const;
    bool downloading() const { return m_progress.has_value(); }
    bool indeterminate() const { return m_progress == 0.0; }
    double progressValue() const { return m_progress.value_or(0.0); }
    QString progressText() const;
    std::optional<double> progress() const { return m_progress; }

    // "Обновить".
    Q_INVOKABLE void update();
    Q_INVOKABLE void dismiss();
    QCoro::Task<> run();

Q_SIGNALS:
    void changed();

private:
    void setProgress(std::optional<double> progress);

    HomeContext m_context;
    Updater &m_updater;
    std::optional<double> m_progress;
    std::optional<QString> m_hint;
};

} // namespace corvane
