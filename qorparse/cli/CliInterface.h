#pragma once

#include "qorparse/session/PanesModel.h"

class CommandStreams;

// The command line's side of the UserInterface seam: message boxes print as
// "caption: text" on the error stream; progress shows as a percentage when
// that stream is a terminal.
class CliInterface : public UserInterface {
public:
    explicit CliInterface(CommandStreams& streams)
        : m_streams(streams)
    {
    }
    void messageBox(const QString& caption, const QString& text, MessageIcon) override;
    void progressChanged(int position, int maximum) override;
    // Clears the percentage, if one was shown.
    void finishProgress();

private:
    CommandStreams& m_streams;
    int m_lastPct = -1;
};
