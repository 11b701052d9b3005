#include "ui/company_window_templates.h"

#include "ui/company_windows.h"
#include "ui/window_manager.h"

namespace bm::ui {

void RegisterCompanyWindowTemplates(WindowManager& windows) {
    windows.RegisterTemplate(WindowKind::StartCompany, BuildStartCompanyWindow);
    windows.RegisterTemplate(WindowKind::Company, BuildCompanyWindow);
    windows.RegisterTemplate(WindowKind::Warehouse, BuildWarehouseWindow);
    windows.RegisterTemplate(WindowKind::EditProduct, BuildEditProductWindow);
}

}  // namespace bm::ui
