#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace corvane {

// Keeps Tab and Shift+Tab inside a modal sheet or dialog: while `active`,
// the keyboard focus moves only among the controls under the fence's
// parent, wrapping at either end, so nothing under the sheet takes focus.
// The last fence to become active holds; closing it hands over to the one
// below.
class TabFence : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TabFence)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    explicit TabFence(QQuickItem *parent = nullptr);
    ~TabFence() override;

    bool isActive() const { return m_active; }
    void setActive(bool active);

    // The control that Tab (forward) or Shift+Tab reaches from `from`
    // without leaving `area`; null when the area has none.
    static QQuickItem *nextInside(QQuickItem *area, QQuickItem *from, bool forward);

Q_SIGNALS:
    void activeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void watch(QQuickWindow *window);
    bool holds() const;

    bool m_active = false;
    QPointer<QQuickWindow> m_window;
};

} // namespace corvane
