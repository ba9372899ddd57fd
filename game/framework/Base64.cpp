#include "game/framework/Base64.h"

#include <array>

namespace game {
namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t Invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table) {
        entry = Invalid;
    }
    for (std::size_t i = 0; i < Alphabet.size(); ++i) {
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr auto DecodeTable = MakeDecodeTable();

} // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t word = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += Alphabet[(word >> 18) & 63];
        text += Alphabet[(word >> 12) & 63];
        text += Alphabet[(word >> 6) & 63];
        text += Alphabet[word & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t word = bytes[i] << 16;
        text += Alphabet[(word >> 18) & 63];
        text += Alphabet[(word >> 12) & 63];
        text += "==";
    } else if (rest == 2) {
        const std::uint32_t word = (bytes[i] << 16) | (bytes[i + 1] << 8);
        text += Alphabet[(word >> 18) & 63];
        text += Alphabet[(word >> 12) & 63];
        text += Alphabet[(word >> 6) & 63];
        text += '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t quadPadding = last ? padding : 0;
        std::uint32_t word = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            std::uint8_t digit = 0;
            if (j < 4 - quadPadding) {
                digit = DecodeTable[static_cast<unsigned char>(text[i + j])];
                if (digit == Invalid) {
                    return std::nullopt;
                }
            }
            word = (word << 6) | digit;
        }
        // The bits that padding leaves unused must be zero, so one text stands for one byte sequence.
        if ((quadPadding == 1 && (word & 0xFF) != 0) || (quadPadding == 2 && (word & 0xFFFF) != 0)) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(word >> 16));
        if (quadPadding < 2) {
            bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        }
        if (quadPadding < 1) {
            bytes.push_back(static_cast<std::uint8_t>(word));
        }
    }
    return bytes;
}

} // namespace game
