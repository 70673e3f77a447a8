/*
 * Turns text back into binding values and table rows. A BindValueReader takes a value in pieces
 * and keeps only a length, a capped magnitude, two flags and the first fault; Finish then judges
 * the whole, and ParseBindValue runs both steps on one text. DecodeBindValue splits a number into
 * its rows. MatchBindArg finds the one row an argument names, by position or caption, and turns to
 * LooksLike only when neither fits. Bad input comes back as an error code, which BindParseReason
 * puts into words for values.
 */
#include "calc/BindParse.h"

#include "calc/LookAlikes.h"
#include "text/Utf8.h"

// N_ marks a text for xgettext, which collects it for bindcalc-cli's
// translations; the tool translates it as it writes it.
#define N_(Text) Text

namespace calc {

const char* BindParseReason(BindParseError Error) {
    switch (Error) {
    case BindParseError::None: return N_("no error");
    case BindParseError::Empty: return N_("empty; a decimal number is needed");
    case BindParseError::LeadingPlus: return N_("not a plain decimal number: it has a leading +");
    case BindParseError::WhiteSpace: return N_("not a plain decimal number: it contains white space");
    case BindParseError::NotDigit: return N_("not a plain decimal number: only the digits 0 to 9 may appear");
    case BindParseError::SignedZero: return N_("not a plain decimal number: zero has no sign");
    case BindParseError::Negative: return N_("a negative number");
    // 2147483648 and up as much as 384 and up: above 383. (Only the reading
    // tells them apart, so that a magnitude with 30 digits never wraps.)
    case BindParseError::TooLarge:
    case BindParseError::AboveMax: return N_("above 383, the largest binding value");
    case BindParseError::NoRestriction: return N_("bit 7 (128) belongs to no restriction");
    }
    // Reached only by a number that is no enumerator; with no default label, a compiler can warn
    // when a new one lacks its case.
    return N_("unknown error");
}

void BindValueReader::Feed(std::string_view Piece) {
    for (const char c : Piece) {
        // Counts bytes over all pieces, even after a fault, so Length() is the full line's and a
        // sign is accepted only at the start of the value, not of a later piece.
        const std::uint64_t at = length_++;
        if (firstBad_ != BindParseError::None) continue;  // the first fault is the one reported
        if (c >= '0' && c <= '9') {
            digits_ = true;
            // Below the cap the next step gives at most 2147483647 * 10 + 9, which 64 bits hold
            // easily; at the cap further digits change nothing.
            if (magnitude_ < Saturated) {
                magnitude_ = magnitude_ * 10 + static_cast<unsigned>(c - '0');
                if (magnitude_ > Saturated) magnitude_ = Saturated;
            }
        } else if (c == '-' && at == 0) {
            // Only noted here: "-3a" must still come out as NotDigit, and "-0" differs from "-3"
            // only once all digits are in.
            minus_ = true;
        } else if (c == '+' && at == 0) {
            firstBad_ = BindParseError::LeadingPlus;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            firstBad_ = BindParseError::WhiteSpace;
        } else {
            firstBad_ = BindParseError::NotDigit;
        }
    }
}

BindParse BindValueReader::Finish() const {
    if (firstBad_ != BindParseError::None) return {firstBad_};
    if (length_ == 0) return {BindParseError::Empty};
    if (!digits_) return {BindParseError::NotDigit};  // "-" alone
    if (minus_) return {magnitude_ == 0 ? BindParseError::SignedZero : BindParseError::Negative};
    if (magnitude_ >= Saturated) return {BindParseError::TooLarge};
    const auto value = static_cast<std::int32_t>(magnitude_);
    // Must come before the mask test: 512 also has a bit outside 383 and would be blamed on bit 7.
    if (value > BindValueMask) return {BindParseError::AboveMax};
    // Within 0..383 the only bit outside the mask is bit 7: 128..255.
    if ((value & ~BindValueMask) != 0) return {BindParseError::NoRestriction};
    return {BindParseError::None, value};
}

BindParse ParseBindValue(std::string_view Text) {
    BindValueReader reader;
    reader.Feed(Text);
    return reader.Finish();
}

// Bits of no row are passed over, so 384 (256 + 128) gives row 8 alone; callers check the value
// first. The pointers lead into BindFlags and stay valid.
BindRows DecodeBindValue(std::int32_t Value) {
    BindRows rows;
    for (const BindFlag& flag : BindFlags)
        if ((Value & flag.Weight) != 0) rows.Rows[rows.Count++] = &flag;
    return rows;
}

namespace {

// Whether Arg is Caption once each look-alike in it is written as the
// character it stands for, and has one: Alike then holds the first.
bool LooksLike(std::string_view Arg, std::string_view Caption, BindArgMatch& Alike) {
    // The caller passes the same Alike for caption after caption, so a failed try's character must
    // be cleared.
    Alike.Unlike = 0;
    std::size_t in = 0, at = 0;
    while (in < Arg.size() && at < Caption.size()) {
        const std::size_t n = text::Utf8CharLength(Arg.substr(in)), m = text::Utf8CharLength(Caption.substr(at));
        if (n == 0) return false;  // not UTF-8: like no caption
        const std::uint32_t code = text::Utf8CodePoint(Arg.substr(in, n));
        const std::uint32_t want = text::Utf8CodePoint(Caption.substr(at, m));
        in += n;
        at += m;
        if (code == want) continue;
        bool alike = false;
        // Both halves of the pair must fit: a look-alike of some other caption character is a
        // mismatch.
        for (const LookAlike& look : LookAlikes) alike = alike || (look.Char == code && look.Caption == want);
        if (!alike) return false;
        if (Alike.Unlike == 0) {
            Alike.Unlike = code;
            Alike.Like = want;
        }
    }
    // Both texts must end together, so a mere beginning of a caption fails, as does an empty
    // argument.
    return in == Arg.size() && at == Caption.size() && Alike.Unlike != 0;
}

}  // namespace

BindArgMatch MatchBindArg(std::string_view Arg) {
    // An empty argument is no position and ends as NoSuchCaption.
    bool allDigits = !Arg.empty();
    std::uint64_t position = 0;
    for (const char c : Arg) {
        if (c < '0' || c > '9') {
            allDigits = false;
            break;
        }
        // Stops growing once past 8, so it never exceeds 89 however long the argument:
        // "99999999999" stays at 9, while "02" gives 2.
        if (position <= BindFlagCount) position = position * 10 + static_cast<unsigned>(c - '0');
    }
    if (allDigits) {
        if (position >= 1 && position <= BindFlagCount) return {BindArgError::None, &BindFlags[position - 1]};
        return {BindArgError::NoSuchPosition};
    }
    for (const BindFlag& flag : BindFlags)
        if (flag.Caption == Arg) return {BindArgError::None, &flag};
    // Returned only if a caption fits; otherwise it is dropped with whatever failed tries left in
    // it.
    BindArgMatch alike{BindArgError::LookAlike};
    for (const BindFlag& flag : BindFlags)
        if (LooksLike(Arg, flag.Caption, alike)) {
            alike.LooksLike = &flag;
            return alike;
        }
    return {BindArgError::NoSuchCaption};
}

}  // namespace calc
