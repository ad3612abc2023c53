#pragma once

/// Registers the screen framework's components that templates may name (UIManager, UIEventTrigger, LanguagePicker).
void RegisterScreensComponents();
