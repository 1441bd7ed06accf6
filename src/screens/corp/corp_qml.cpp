#include "screens/corp/corp_qml.h"

#include "state/app_state_qml.h"

namespace corvane {

QmlCorpViewModel::QmlCorpViewModel(QObject *parent)
    // Start-up installs the one state before the root view is loaded.
    : CorpViewModel(*QmlAppState::create(nullptr, nullptr), parent)
{
}

} // namespace corvane
