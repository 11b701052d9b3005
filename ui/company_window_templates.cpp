/*
 * Pairs window kinds with the free functions that build their node trees, so a window can be
 * created from its WindowKind alone; the add-product window has no entry, as its builder takes a
 * plot id and a company handle instead of a WindowOpening and CompanyWindowBehavior calls it
 * directly.
 */
#include "ui/company_window_templates.h"

#include "ui/balance_and_ceo_windows.h"
#include "ui/building_detail_windows.h"
#include "ui/company_windows.h"
#include "ui/window_manager.h"

namespace bm::ui {

void RegisterCompanyWindowTemplates(WindowManager& windows) {
    windows.RegisterTemplate(WindowKind::StartCompany, BuildStartCompanyWindow);
    windows.RegisterTemplate(WindowKind::Company, BuildCompanyWindow);
    windows.RegisterTemplate(WindowKind::Warehouse, BuildWarehouseWindow);
    windows.RegisterTemplate(WindowKind::EditProduct, BuildEditProductWindow);
    windows.RegisterTemplate(WindowKind::Factory, BuildFactoryWindow);
    windows.RegisterTemplate(WindowKind::Shop, BuildShopWindow);
    windows.RegisterTemplate(WindowKind::SelectCompany, BuildSelectCompanyWindow);
    windows.RegisterTemplate(WindowKind::ChangeProduct, BuildChangeProductWindow);
    windows.RegisterTemplate(WindowKind::ResearchDepartment, BuildResearchDepartmentWindow);
    windows.RegisterTemplate(WindowKind::FinancialBalance, BuildFinancialBalanceWindow);
    windows.RegisterTemplate(WindowKind::HireCeo, BuildHireCeoWindow);
}

}  // namespace bm::ui
