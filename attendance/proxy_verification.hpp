#pragma once
// "Verification des pouvoirs": one proxy holder and the represented
// co-owners whose proxies he holds, checked against the legal limit.  Under
// the program's own rules the marks are a checking aid and change nothing in
// the attendance list.  Under today's law they are the holders' record: the
// holder chosen starts with the mandates recorded as his marked, and leaving
// the screen records the mandates marked as his (recordVerifiedHolder).
#include <array>
#include <cstdint>
#include <string_view>

#include "data/store.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/short_text.hpp"

namespace attendance {

enum class HolderType : std::uint8_t { None = 0, CoownerHolder = 1, ExternalHolder = 2 };

enum class VerificationMark : std::uint8_t { None = 0, Holder = 1, Mandate = 2 };
extern std::array<VerificationMark, data::MAX_COOWNERS + 1> verificationMark;   // by row

struct VerificationState {
    HolderType holderType = HolderType::None;
    std::int16_t verificationClicks = 0;   // rows marked, the co-owner holder included
    std::int32_t verifiedVotes = 0;
    bool limitWarningShown = false;
    std::int16_t listTop = 1;
    std::int16_t holderRow = 0;            // the co-owner holder marked; 0 while none
    ShortText<meeting::EXTERNAL_HOLDER_NAME_MAX> externalName;   // today's law: the holder from outside
};
extern VerificationState verification;

void clearVerificationMarks();
// Starts a count for a holder type: no click, no votes, no warning yet.
void chooseHolderType(HolderType type);
int mandateCount();

enum class RowClick { Nothing, HolderMarked, MandateMarked, MandateRemoved, MustBePresent, MustBeRepresented };
// A click on the name of a row; a row that does not exist does nothing.
// Under today's law the co-owner holder marked brings his recorded mandates
// marked with him.
RowClick clickVerificationRow(int row);

// Whether the proxies' holders are recorded: under today's law.
bool recordsHolders();
// The holder from outside named: his recorded mandates are marked; returns
// how many.
int chooseExternalHolder(std::string_view name);
// The holder recorded for a row when it is not the one being verified
// (marked, the proxy moves from him to this one); empty otherwise.
std::string_view otherHolderOf(int row);
// What leaving the screen records: the mandates marked become the chosen
// holder's, those recorded as his and unmarked have no holder any more.  A
// co-owner holder's proxies (NP) and carried votes become at least those of
// his recorded mandates.  Nothing without a holder chosen.
void recordVerifiedHolder();

// The box of a click on a row that is not present, where a present co-owner
// is wanted.
void showMustBePresent();

enum class LimitWarning { None, Full, Short };
// After every change of the mandates: which warning, if any, is due.
LimitWarning checkProxyLimit();

// The screen; returns on "Retour à la liste".
void runProxyVerification();

}  // namespace attendance
