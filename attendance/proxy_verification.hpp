#pragma once
// "Verification des pouvoirs": one proxy holder and the represented
// co-owners whose proxies he holds, checked against the legal limit.  The
// marks are a checking aid and change nothing in the attendance list.
#include <array>
#include <cstdint>

#include "data/store.hpp"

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
};
extern VerificationState verification;

void clearVerificationMarks();
// Starts a count for a holder type: no click, no votes, no warning yet.
void chooseHolderType(HolderType type);
int mandateCount();

enum class RowClick { Nothing, HolderMarked, MandateMarked, MandateRemoved, MustBePresent, MustBeRepresented };
// A click on the name of a row; a row that does not exist does nothing.
RowClick clickVerificationRow(int row);

enum class LimitWarning { None, Full, Short };
// After every change of the mandates: which warning, if any, is due.
LimitWarning checkProxyLimit();

// The screen; returns on "Retour à la liste".
void runProxyVerification();

}  // namespace attendance
