/*
 * Stores tagged text and splits it into styled pieces on demand. Parse() is the single reader of
 * the tags, so PlainText() and Runs() agree on what counts as a tag. Setters that change the text
 * or font size call the layout listeners, and PreferredSize() measures the tag-free text with the
 * installed function or an estimate.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/ColorParse.h"

namespace engine {
namespace {

// One measure serves all texts. The local static is built on first use, so it can be set during
// static initialisation.
Text::Measure& MeasureFn() {
    static Text::Measure m;
    return m;
}

// Counts UTF-8 code points by skipping continuation bytes (binary 10xxxxxx): a two-byte letter
// counts as one.
size_t CodePoints(const std::string& s, size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < to; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

// Calls fn(textPiece, bold, color, size) for each styled piece (size 0: the text's own).
template <class F>
void Parse(const std::string& s, bool rich, Color base, F fn) {
    // Plain mode passes the text on even when it is empty; rich mode never passes an empty piece.
    if (!rich) { fn(s, false, base, 0); return; }
    // The bottom entries are the base style and are never popped, so back() stays valid even after
    // stray closing tags.
    std::vector<Color> colors{base};
    std::vector<int> sizes{0};
    int bold = 0;
    std::string piece;
    auto flush = [&] {
        if (!piece.empty()) fn(piece, bold > 0, colors.back(), sizes.back());
        piece.clear();
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            const size_t close = s.find('>', i);
            if (close != std::string::npos) {
                std::string tag = s.substr(i + 1, close - i - 1);
                std::string lower = tag;
                std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
                bool known = true;
                // Flushing comes before the style change because the collected piece still belongs
                // to the old style.
                if (lower == "b") { flush(); ++bold; }
                else if (lower == "/b") { flush(); if (bold > 0) --bold; }
                else if (lower.rfind("color=", 0) == 0) {
                    Color c;
                    if (ParseColorText(tag.substr(6), c)) { flush(); colors.push_back(c); }
                    else known = false;
                }
                else if (lower == "/color") { flush(); if (colors.size() > 1) colors.pop_back(); }
                else if (lower.rfind("size=", 0) == 0) {
                    const std::string digits = lower.substr(5);
                    // Four digits at most keep std::stoi from overflowing.
                    const bool number = !digits.empty() && digits.size() <= 4 &&
                                        std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
                    if (number && std::stoi(digits) > 0) { flush(); sizes.push_back(std::stoi(digits)); }
                    else known = false;
                }
                else if (lower == "/size") { flush(); if (sizes.size() > 1) sizes.pop_back(); }
                else known = false;
                if (known) { i = close + 1; continue; }
            }
        }
        // An unknown tag stays as literal text. Only its '<' is taken here, so in "1 < 2 <b>x" the
        // scan still reaches the real tag after the first '<' fails.
        piece += s[i++];
    }
    flush();
}

}  // namespace

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    LayoutChanged();
}

void Text::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    LayoutChanged();
}

std::string Text::PlainText() const {
    std::string out;
    Parse(text_, richText, color, [&](const std::string& p, bool, Color, int) { out += p; });
    return out;
}

std::vector<TextRun> Text::Runs() const {
    std::vector<TextRun> out;
    Parse(text_, richText, color, [&](const std::string& p, bool b, Color c, int size) { out.push_back({p, b, c, size}); });
    return out;
}

uint64_t Text::RegisterDirtyLayoutCallback(std::function<void()> fn) {
    listeners_.push_back({++nextListener_, std::move(fn)});
    return nextListener_;
}

void Text::UnregisterDirtyLayoutCallback(uint64_t id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.id == id; }),
                     listeners_.end());
}

void Text::LayoutChanged() {
    // Iterates over a copy, so a callback may register or unregister listeners. One removed during
    // the round is still called in it.
    auto snapshot = listeners_;
    for (auto& l : snapshot)
        if (l.fn) l.fn();
}

void Text::SetMeasure(Measure measure) { MeasureFn() = std::move(measure); }

float Text::PreferredSize(int axis) const {
    const std::string plain = PlainText();
    if (MeasureFn()) return MeasureFn()(plain, fontSize_)[axis];
    size_t lines = 1, widest = 0, start = 0;
    // Runs one step past the end to close the last line. At font size 20, "ab\ncde" has a widest
    // line of 3 and 2 lines, giving 30 by 48.
    for (size_t i = 0; i <= plain.size(); ++i) {
        if (i == plain.size() || plain[i] == '\n') {
            widest = std::max(widest, CodePoints(plain, start, i));
            if (i < plain.size()) ++lines;
            start = i + 1;
        }
    }
    if (axis == 0) return static_cast<float>(widest) * fontSize_ * 0.5f;
    return plain.empty() ? 0.0f : static_cast<float>(lines) * fontSize_ * 1.2f;
}

}  // namespace engine
