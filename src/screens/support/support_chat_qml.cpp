#include "screens/support/support_chat_qml.h"

#include "api/client.h"
#include "screens/support/support_image_cache.h"
#include "state/app_state.h"
#include "state/app_state_qml.h"

namespace corvane {

namespace {

AppState &appState()
{
    // Start-up installs the one state before the root view is loaded.
    return *QmlAppState::create(nullptr, nullptr);
}

TicketChatContext ticketContext()
{
    AppState &state = appState();
    return TicketChatContext { state.api(), state.clock(), [&state] { return state.refreshSupport(); },
        state.desktop() };
}

// The cache belongs to the state, made at the first picture shown: it lives
// as long as the program does and goes before the API client it downloads
// through.
SupportImageCache &pictureCache()
{
    AppState &state = appState();
    auto *cache = state.findChild<SupportImageCache *>(QString(), Qt::FindDirectChildrenOnly);
    if (!cache) {
        cache = new SupportImageCache(
            [&api = state.api()](QString name) { return api.supportFile(std::move(name)); }, &state);
    }
    return *cache;
}

} // namespace

QmlTicketChatModel::QmlTicketChatModel(QObject *parent)
    : TicketChatModel(ticketContext(), parent)
{
}

QmlSupportPicture::QmlSupportPicture(QObject *parent)
    : SupportPicture(pictureCache(), parent)
{
}

} // namespace corvane
