#pragma once

namespace bm::ui {

class WindowManager;

// Registers the company, product, factory, shop, research, balance and hiring windows.
void RegisterCompanyWindowTemplates(WindowManager& windows);

}  // namespace bm::ui
