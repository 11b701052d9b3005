/*
 * Scans the table for a window kind's row; an unlisted kind gets the first.
 */
#include "ui/window_operations.h"

namespace bm::ui {

const WindowOperation& OperationFor(WindowKind kind) {
    for (const WindowOperation& operation : kWindowOperations) {
        if (operation.kind == kind) return operation;
    }
    return kWindowOperations.front();
}

}  // namespace bm::ui
