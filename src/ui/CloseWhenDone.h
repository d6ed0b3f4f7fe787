#pragma once

#include <QScopeGuard>
#include <functional>

// Keeps a window open while a long action of its own lets events through:
// hidden at once, a modal window would end its run under the action, and the
// window could not be shown again until the action returned. A close asked
// for meanwhile happens as soon as the action is done.
class CloseWhenDone {
public:
    // True while an action runs: the close is remembered and must wait.
    [[nodiscard]] bool holdsBack()
    {
        m_closeAsked = m_closeAsked || m_running;
        return m_running;
    }

    // The action runs until the returned guard goes, which then calls close
    // when a close was asked for meanwhile.
    [[nodiscard]] auto during(std::function<void()> close)
    {
        m_running = true;
        m_closeAsked = false;
        return qScopeGuard([this, close = std::move(close)] {
            m_running = false;
            if (m_closeAsked)
                close();
        });
    }

private:
    bool m_running = false;
    bool m_closeAsked = false;
};
