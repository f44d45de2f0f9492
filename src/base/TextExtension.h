#pragma once
// Counting-number texts: roll a text from one value to another, then punch its scale.
#include <functional>
#include <string>

namespace engine {
class Text;
}

class TextExtension {
public:
    using Action = std::function<void()>;
    // Canvas-text forms: scaled game time (0.5 s, "#0" by default).
    static void DONumber(engine::Text* target, float startValue, float endValue, Action actionOnDone = {});
    static void DONumber(engine::Text* target, float startValue, float endValue, float duration,
                         const std::string& format, Action actionOnDone = {});
    // Text-renderer forms: unscaled time (the currency bar and upgrade rows use these).
    static void DONumberUnscaled(engine::Text* target, float startValue, float endValue, const std::string& format,
                                 Action actionOnDone = {});
    static void DONumberUnscaled(engine::Text* target, float startValue, float endValue, float duration,
                                 const std::string& format, Action actionOnDone = {});

private:
    static void Run(engine::Text* target, float startValue, float endValue, float duration, const std::string& format,
                    Action actionOnDone, bool unscaled);
};
