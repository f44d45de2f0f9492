#pragma once
// Installs the TrueType font's metrics as the UI's text measure. The font needs no GL context,
// so windowed and headless runs lay text out alike. Installs nest: the measure stays until the
// last holder uninstalls it.
namespace engine {

class TextMeasure {
public:
    // False, with a warning, when the font cannot be loaded (text keeps the estimate).
    static bool Install();
    static void Uninstall();
    static bool installed();
};

}  // namespace engine
