// The service's answers: the body decoding every call goes through, then the
// record the first byte picks, read the way the client reads it. A record
// either comes out or fails with ApiFormatError; nothing else may escape.
#include "api/api_format_error.h"
#include "api/json_fields.h"
#include "api/records/account.h"
#include "api/records/admin_consent.h"
#include "api/records/admin_lead.h"
#include "api/records/admin_overview.h"
#include "api/records/admin_payment.h"
#include "api/records/admin_server.h"
#include "api/records/admin_support_summary.h"
#include "api/records/admin_user.h"
#include "api/records/announcement.h"
#include "api/records/corp.h"
#include "api/records/support_list.h"
#include "api/records/support_summary.h"
#include "api/records/support_thread.h"
#include "fuzz_input.h"

#include <functional>

using namespace corvane;

namespace {

// Each element of the answer's "result" list, as the client's list calls
// hand them to a record.
template<typename Record> void eachListed(const Json &answer)
{
    const auto result = answer.find("result");
    if (result == answer.end() || !result->is_array())
        return;
    for (const Json &item : *result)
        (void)Record::fromJson(json::object(item, "result"));
}

template<typename Record> void single(const Json &answer)
{
    (void)Record::fromJson(answer);
}

// Support records date what they cannot read at the answer's arrival.
const QDateTime kReceived = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);

template<typename Record> void supportRecord(const Json &answer)
{
    (void)Record::fromJson(answer, kReceived);
}

void account(const Json &answer)
{
    const Account read = Account::fromJson(answer);
    if (!read.expire)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto left = read.msecsLeft(now);
    fuzz::expect(left.has_value(), "an expiry gives a time left");
    fuzz::expect((*left > 0) == (*read.expire > now), "the time left has the sign of the expiry");
}

void announcement(const Json &answer)
{
    const auto member = answer.find("announcement");
    if (member != answer.end() && !member->is_null())
        (void)Announcement::fromJson(*member);
}

void supportTickets(const Json &answer)
{
    for (const Json &item : supportObjects(answer, "result"))
        (void)SupportTicket::fromJson(item, kReceived);
}

// The loads and the extra links are read in place by their calls; their
// checks are the typed reads themselves.
void serverLoads(const Json &answer)
{
    const auto result = answer.find("result");
    if (result == answer.end() || !result->is_array())
        return;
    for (const Json &item : *result) {
        const Json &entry = json::object(item, "load");
        (void)json::requiredText(entry, "host");
        (void)json::requiredReal(entry, "load");
    }
}

const std::function<void(const Json &)> readers[] = {
    account,
    announcement,
    single<SupportSummary>,
    supportTickets,
    supportRecord<SupportTicket>,
    supportRecord<SupportThread>,
    single<CorpInfo>,
    eachListed<CorpWard>,
    eachListed<CorpDevice>,
    eachListed<AdminDay>,
    single<AdminStats>,
    single<AdminSystem>,
    eachListed<AdminUser>,
    eachListed<AdminPayment>,
    eachListed<AdminConsent>,
    eachListed<AdminLead>,
    eachListed<AdminServer>,
    single<AdminSupportSummary>,
    serverLoads,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray body = fuzz::bytesOf(data + 1, size - 1);
    auto decoded = parseJsonText(body);
    if (!decoded)
        return 0;
    // An error answer's detail is shown as compact text, whatever it holds.
    fuzz::expect(!jsonText(*decoded).isEmpty(), "any value has a text");
    // A value other than an object comes wrapped under "result".
    Json answer = Json::object();
    if (decoded->is_object())
        answer = std::move(*decoded);
    else
        answer["result"] = std::move(*decoded);
    const auto &read = readers[data[0] % std::size(readers)];
    try {
        read(answer);
    } catch (const ApiFormatError &) {
    }
    return 0;
}
