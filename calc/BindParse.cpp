#include "calc/BindParse.h"

#include "calc/LookAlikes.h"
#include "text/Utf8.h"

#include <string>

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
    return N_("unknown error");
}

void BindValueReader::Feed(std::string_view Piece) {
    for (const char c : Piece) {
        const std::uint64_t at = length_++;
        if (firstBad_ != BindParseError::None) continue;  // the first fault is the one reported
        if (c >= '0' && c <= '9') {
            digits_ = true;
            if (magnitude_ < Saturated) {
                magnitude_ = magnitude_ * 10 + static_cast<unsigned>(c - '0');
                if (magnitude_ > Saturated) magnitude_ = Saturated;
            }
        } else if (c == '-' && at == 0) {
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

BindRows DecodeBindValue(std::int32_t Value) {
    BindRows rows;
    for (const BindFlag& flag : BindFlags)
        if ((Value & flag.Weight) != 0) rows.Rows[rows.Count++] = &flag;
    return rows;
}

BindArgMatch MatchBindArg(std::string_view Arg) {
    bool allDigits = !Arg.empty();
    std::uint64_t position = 0;
    for (const char c : Arg) {
        if (c < '0' || c > '9') {
            allDigits = false;
            break;
        }
        if (position <= BindFlagCount) position = position * 10 + static_cast<unsigned>(c - '0');
    }
    if (allDigits) {
        if (position >= 1 && position <= BindFlagCount) return {BindArgError::None, &BindFlags[position - 1]};
        return {BindArgError::NoSuchPosition};
    }
    for (const BindFlag& flag : BindFlags)
        if (flag.Caption == Arg) return {BindArgError::None, &flag};
    // Arg with each look-alike written as the caption's character it stands for.
    std::string unlikened;
    BindArgMatch alike{BindArgError::LookAlike};
    for (std::size_t at = 0; at < Arg.size();) {
        const std::size_t n = text::Utf8CharLength(Arg.substr(at));
        if (n == 0) return {BindArgError::NoSuchCaption};  // not UTF-8: like no caption
        const std::string_view c = Arg.substr(at, n);
        at += n;
        const LookAlike* hit = nullptr;
        for (const LookAlike& look : LookAlikes) {
            std::string written;
            text::AppendUtf8(written, look.Char);
            if (c == written) hit = &look;
        }
        if (hit == nullptr) {
            unlikened += c;
            continue;
        }
        text::AppendUtf8(unlikened, hit->Caption);
        if (alike.Unlike == 0) {
            alike.Unlike = hit->Char;
            alike.Like = hit->Caption;
        }
    }
    if (alike.Unlike != 0)
        for (const BindFlag& flag : BindFlags)
            if (flag.Caption == unlikened) {
                alike.LooksLike = &flag;
                return alike;
            }
    return {BindArgError::NoSuchCaption};
}

}  // namespace calc
