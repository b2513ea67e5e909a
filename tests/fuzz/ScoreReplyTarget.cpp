// Replies of the score server: the two framed lists, the older plain list and the rank of an insert.
#include "FuzzSupport.h"

#include "Managers/ScoreServerProtocol.h"

namespace {

constexpr long HttpOk = 200;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kz2::fuzz::quietReports();
    using namespace kz2::scoreserver;
    const std::string_view body = kz2::fuzz::asText(data, size);
    const OwnRun own {100, "me"};
    for (const ListKind kind : {ListKind::Leaderboard, ListKind::Markers}) {
        const ListReply reply = readListReply(kind, Outcome {HttpOk, true, body}, own);
        kz2::fuzz::require(reply.ok || reply.scores.empty(), "a failed reply has no scores");
        if (kind == ListKind::Markers) {
            for (const auto& entry : reply.scores) {
                kz2::fuzz::require(entry.rank >= 1, "every marker has a rank");
            }
        }
    }
    readPlainList(body, own);
    rankOfInsertReply(body);
    return 0;
}
