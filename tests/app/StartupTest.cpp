// The application object's start when the player window cannot be made: the program
// ends at once and quietly, and the player window object is freed exactly once.
#include "app/VekPlayerApp.h"
#include "manager/MngrThr.h"
#include "managerui/MngrUi.h"
#include "player/MainFrame.h"
#include "support/Registry.h"

#include <gtest/gtest.h>

namespace {

int FramesAlive = 0;

// A player window whose window the system never makes.
class RefusedFrame : public CMainFrame {
public:
    RefusedFrame(SharedState& shared, std::unique_ptr<CMngrThr> manager)
        : CMainFrame(shared, std::move(manager), nullptr, nullptr)
    {
        ++FramesAlive;
    }
    ~RefusedFrame() override { --FramesAlive; }

protected:
    bool PreCreateWindow(CREATESTRUCTW&) override { return false; }
};

// A player window as the program makes it, counted.
class CountedFrame : public CMainFrame {
public:
    CountedFrame(SharedState& shared, std::unique_ptr<CMngrThr> manager)
        : CMainFrame(shared, std::move(manager), nullptr, nullptr)
    {
        ++FramesAlive;
    }
    ~CountedFrame() override { --FramesAlive; }
};

// A manager thread that cannot be started.
class UnstartableManager : public CMngrThr {
public:
    explicit UnstartableManager(SharedState& shared) : CMngrThr(shared, std::make_unique<CMngrUi>()) {}
    bool Start(HWND) override { return false; }
};

enum class Failure { FrameRefused, ManagerCannotStart };

class TestApp : public CVekPlayerApp {
public:
    explicit TestApp(Failure failure) : failure_(failure) {}
    CWnd* MainWindow() const { return mainWnd_; }

protected:
    CMainFrame* MakePlayerWindow(SharedState& shared, std::unique_ptr<FileList>) override
    {
        if (failure_ == Failure::FrameRefused)
            return new RefusedFrame(shared, std::make_unique<CMngrThr>(shared, std::make_unique<CMngrUi>()));
        return new CountedFrame(shared, std::make_unique<UnstartableManager>(shared));
    }

private:
    Failure failure_;
};

struct StartCase {
    const char* name;
    Failure failure;
};

TEST(StartupTest, PlayerWindowThatCannotBeMadeEndsTheProgramQuietly)
{
    testreg::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora");
    const StartCase cases[] = {
        {"the window's creation is refused", Failure::FrameRefused},
        {"the manager thread cannot start", Failure::ManagerCannotStart},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        FramesAlive = 0;
        TestApp app(c.failure);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(nullptr, app.MainWindow());
        EXPECT_EQ(0, FramesAlive);  // freed, once
        app.ExitInstance();
    }
}

}  // namespace
