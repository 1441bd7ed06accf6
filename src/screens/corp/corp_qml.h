#pragma once

#include "screens/corp/corp_view_model.h"

#include <QtQml/qqml.h>

namespace corvane {

// The employees page's model as QML creates it: bound to the one AppState,
// whose API client and clock it uses and whose wards it refreshes.
class QmlCorpViewModel : public CorpViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(CorpViewModel)

public:
    explicit QmlCorpViewModel(QObject *parent = nullptr);
};

} // namespace corvane
