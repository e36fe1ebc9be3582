/*
 * Registers the size-across dialog as a modal window. The request's modeText picks the kind and
 * its "billCode" value picks the bill; an unknown kind or an empty code yields nullptr, so nothing
 * opens.
 */
#include "SizeAcrossWindows.h"

#include "SizeAcrossView.h"
#include "app/WindowRegistry.h"

void registerSizeAcrossWindows() {
    WindowRegistry::add("TfrmCMHPshow", WindowRegistry::Kind::Modal,
                        [](TfrmData& data, const WindowRequest& r) -> QWidget* {
                            const SizeAcrossKind* kind = SizeAcrossKind::find(r.modeText);
                            const QString code = r.values.value("billCode").toString();
                            if (!kind || code.isEmpty()) return nullptr;
                            return new TfrmCMHPshow(data, *kind, code);
                        });
}
