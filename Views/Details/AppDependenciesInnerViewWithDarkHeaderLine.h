#pragma once

#include "Views/Details/AppDependenciesInnerView.h"

// An inner view that interface files name apart; it draws as its base.
class AppDependenciesInnerViewWithDarkHeaderLine : public AppDependenciesInnerView {
    Q_OBJECT
public:
    using AppDependenciesInnerView::AppDependenciesInnerView;
};
