#pragma once

// The home page: what the main window shows in its page area while no function page is in
// front. The home folder registers its factory once at start-up (RegisterHomePages); the
// main window makes the page over its host and knows no class of the home folder.

#include <functional>
#include <memory>

class CHomeHost;
class QWidget;

class CHomePage {
public:
    // Builds the page as a child of parent over the host it keeps; null when it could not be
    // made.
    using Factory = std::function<CHomePage*(std::unique_ptr<CHomeHost> host, QWidget* parent)>;

    virtual ~CHomePage() = default;

    // The window shown in the page area; the parent given to the factory owns it.
    virtual QWidget* Widget() = 0;
    // Shows its figures again: the strip's page and the warning count.
    virtual void Refresh(int group = 0) = 0;

    // Replaces the factory; an empty one removes it.
    static void Register(Factory factory);
    // Null, with a log line, when no home page is registered or it could not be made.
    static CHomePage* Create(std::unique_ptr<CHomeHost> host, QWidget* parent);
};
