#pragma once

// The raw button presses of the X server (XInput 2.1 or later), read on a thread of their
// own from a connection of their own. Selecting raw events on the root window takes no
// grab, so every press still reaches the window under the pointer.

#include <functional>
#include <memory>
#include <thread>

class CXInputWatcher {
public:
    // onPress runs on the watcher's thread for each left or right press. Null when there
    // is no X server or it lacks XInput 2.1.
    static std::unique_ptr<CXInputWatcher> Start(std::function<void()> onPress);
    ~CXInputWatcher();
    CXInputWatcher(const CXInputWatcher&) = delete;
    CXInputWatcher& operator=(const CXInputWatcher&) = delete;

private:
    CXInputWatcher() = default;
    void Run();

    void* m_display = nullptr; // Display*; used only by the thread once it runs
    int m_opcode = 0;
    int m_wake[2] = {-1, -1}; // written once to end the thread
    std::function<void()> m_onPress;
    std::thread m_thread;
};
