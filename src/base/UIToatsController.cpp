/*
 * Shows one toast at a time by chaining two motions on a single handle: the first raises the
 * group's alpha, and its completion starts a delayed second one that lowers it. Show dismisses the
 * current toast, sets the shortened text and its place, then starts the chain. Dismiss cancels
 * whatever is running and sets alpha to zero, which is also how the chain ends.
 */
#include "base/UIToatsController.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace {

// Bytes and UTF-16 units of the UTF-8 sequence starting at s[i].
void NextChar(const std::string& s, size_t i, size_t& bytes, int& units) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xE9 >> 4 is 0xE, so three bytes. A stray
    // continuation byte counts as one, which keeps the callers' loops moving forward.
    bytes = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text is shortened to what is left, so i never passes
    // the size.
    if (i + bytes > s.size()) bytes = s.size() - i;
    units = bytes == 4 ? 2 : 1;
}

}  // namespace

std::string UIToatsController::Truncate(const std::string& text, int maxUnits) {
    int total = 0;
    for (size_t i = 0; i < text.size();) {
        size_t b; int u;
        NextChar(text, i, b, u);
        total += u;
        i += b;
    }
    // A text that fits comes back without dots. The dots are added on top of the limit: 25 plain
    // letters with a limit of 20 give 20 letters and "...", 23 in all.
    if (total <= maxUnits) return text;
    std::string out;
    int used = 0;
    for (size_t i = 0; i < text.size();) {
        size_t b; int u;
        NextChar(text, i, b, u);
        if (used + u > maxUnits) break;  // a surrogate pair that would be cut in half stays out
        out.append(text, i, b);
        used += u;
        i += b;
    }
    return out + "...";
}

void UIToatsController::Awake() {
    instance_ = this;
    // Dismiss works through instance_, so the line above must come first.
    Dismiss();
}

void UIToatsController::Start() {
    if (auto* g = _uiContentVerticalLayoutGroup.Get()) g->padding.bottom = _bottomPadding;
}

void UIToatsController::Dismiss() {
    UIToatsController* self = instance_.Get();
    if (!self) return;
    self->handle_.Cancel();
    if (auto* cg = self->_canvasGroup.Get()) cg->alpha = 0.0f;
}

void UIToatsController::FadeGroup(float from, float to, float duration, float delay, std::function<void()> onComplete) {
    UIToatsController* self = instance_.Get();
    if (!self) return;
    // Stops the previous motion, so that two never write alpha at once.
    self->handle_.Cancel();
    engine::Ref<engine::CanvasGroup> group = self->_canvasGroup;
    self->handle_ = engine::Motion::Create(from, to, duration)
                        .WithDelay(delay)
                        .WithUnscaledTime()
                        .WithOnComplete(std::move(onComplete))
                        .Bind([group](float v) {
                            if (auto* cg = group.Get()) cg->alpha = v;
                        });
}

void UIToatsController::Show(const std::string& text, float duration, ToastPosition position) {
    UIToatsController* self = instance_.Get();
    if (!self) return;
    Dismiss();
    const std::string shown = Truncate(text, self->maxTextLength);
    if (auto* t = self->_toastText.Get()) t->SetText(shown);
    if (auto* g = self->_uiContentVerticalLayoutGroup.Get()) {
        // The number is carried over unchanged, so the values of ToastPosition must match those of
        // TextAnchor.
        g->childAlignment = static_cast<engine::TextAnchor>(static_cast<int>(position));
        g->SetLayoutHorizontal();
        g->SetLayoutVertical();
    }
    // The duration applies to each fade, not to the whole toast: 0.5 gives 0.5 s in, 1 s held and
    // 0.5 s out, 2 s in all.
    FadeGroup(0.0f, 1.0f, duration, 0.0f, [duration] {
        FadeGroup(1.0f, 0.0f, duration, 1.0f, [] { Dismiss(); });
    });
}
