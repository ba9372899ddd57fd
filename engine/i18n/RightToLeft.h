#pragma once

#include <string>
#include <string_view>

namespace engine {

// Text of a right-to-left language, made ready for a renderer that lays characters out left to right: on
// each line the characters come in reverse order, except that runs of left-to-right text (Latin letters
// and numbers, with the spaces and punctuation between them) keep their own order, and mirrored pairs such
// as brackets are swapped. Lines keep their order. Letters are not reshaped.
std::string FixRightToLeft(std::string_view text);

// The digits 0 to 9 written as Arabic-Indic digits.
std::string ToArabicIndicDigits(std::string_view text);

} // namespace engine
