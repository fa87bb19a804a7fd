// The installed dialog presenter and the headless default.
#include "IDialogPresenter.h"
#include "ZenityFilePanel.h"

#include <cstdio>

namespace MacOS {

namespace {

CHeadlessDialogPresenter gHeadlessPresenter;
IDialogPresenter* gPresenter = &gHeadlessPresenter;

}   // namespace

int CHeadlessDialogPresenter::runAlert(const AlertRequest& request)
{
    // The texts are printed as data, never used as a format.
    std::fprintf(stderr, "[%s] %s\n%s\n", request.style == AlertStyle::kWarning ? "warning" : "message",
                 request.message.c_str(), request.informativeText.c_str());
    if (!request.buttons.empty())
        std::fprintf(stderr, "(answered \"%s\": no display)\n", request.buttons.front().c_str());
    return 0;
}

FilePanelResult IDialogPresenter::runFilePanel(const FilePanelRequest& request)
{
    return runZenityFilePanel(request, *this);
}

IDialogPresenter& dialogPresenter()
{
    return *gPresenter;
}

IDialogPresenter* setDialogPresenter(IDialogPresenter* presenter)
{
    IDialogPresenter* previous = gPresenter;
    gPresenter = presenter ? presenter : &gHeadlessPresenter;
    return previous;
}

}   // namespace MacOS
