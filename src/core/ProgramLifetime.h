#pragma once

// Ends the program. Windows ask for it; the application decides how.
class ProgramLifetime {
public:
    virtual ~ProgramLifetime() = default;
    void terminate(int exitCode = 0)
    {
        if (!m_terminated) {
            m_terminated = true;
            m_exitCode = exitCode;
            onTerminate(exitCode);
        }
    }
    bool isTerminated() const { return m_terminated; }
    int exitCode() const { return m_exitCode; }

protected:
    virtual void onTerminate(int exitCode) = 0;

private:
    bool m_terminated = false;
    int m_exitCode = 0;
};
