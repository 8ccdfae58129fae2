#pragma once

// Puts a chosen data file in place of the account set so that nothing is lost: the chosen
// file comes in through a temporary file beside the account set and a rename, the account
// set it replaces is kept as a safety copy (with its journal), and until Commit the old
// file can be put back byte for byte. No Qt.

#include "CString.h"

#include <string>

namespace lumaro_update {

class CAccountSetReplacement {
public:
    // appDir: the program folder with its separator (the record of temporary files).
    explicit CAccountSetReplacement(const CString& appDir);
    // Puts the old file back when neither Commit nor Restore was reached.
    ~CAccountSetReplacement();
    CAccountSetReplacement(const CAccountSetReplacement&) = delete;
    CAccountSetReplacement& operator=(const CAccountSetReplacement&) = delete;

    // Copies chosen over target; false with the reason, target then untouched. The
    // connection to target must be closed.
    bool Replace(const CString& chosen, const CString& target, CString& error);
    // Puts the file that was there before back (removes target when there was none).
    // The connection to target must be closed. False with the reason.
    bool Restore(CString& error);
    // Keeps the new file; the safety copy goes.
    void Commit();

    // The safety copy of target.
    static std::string SafetyPathOf(const std::string& target);

private:
    CString m_strAppDir;
    std::string m_target;
    std::string m_safety;
    bool m_bHadTarget = false;
    bool m_bHadJournal = false;
    bool m_bPending = false;
};

} // namespace lumaro_update
