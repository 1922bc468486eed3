/*
 * Supplies the interactors that the selection stages use. create() asks the registered factory and
 * falls back to an interactor that shows nothing when no factory is set or the factory returns
 * null.
 */
#include "Model/Leftovers/AutoSelectByDmgInterfaceInteractor.h"

namespace {

// Without the views: no screen to show.
class WindowlessInteractor : public AutoSelectByDmgInterfaceInteractor {
public:
    void showScreen(unsigned, std::function<void(bool)> completion) override
    {
        if (completion)
            completion(false);
    }
    void selectApp(const std::shared_ptr<AppsListEntry>&) override { }
    void selectExtension(const std::shared_ptr<GenericExtItem>&) override { }
};

AutoSelectByDmgInterfaceInteractor::Factory& factory()
{
    // Built on first use, so a factory can be registered even while other files' static objects
    // are still being initialised.
    static AutoSelectByDmgInterfaceInteractor::Factory instance;
    return instance;
}

} // namespace

std::shared_ptr<AutoSelectByDmgInterfaceInteractor> AutoSelectByDmgInterfaceInteractor::create()
{
    if (const Factory& made = factory()) {
        if (auto interactor = made())
            return interactor;
    }
    return std::make_shared<WindowlessInteractor>();
}

void AutoSelectByDmgInterfaceInteractor::setFactory(Factory value)
{
    factory() = std::move(value);
}
