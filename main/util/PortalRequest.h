#pragma once

// The request document of the web portal and its address. Every value is escaped, so a
// value can never change the document's structure; the document travels enciphered.

#include "CString.h"

class CPortalRequest {
public:
    // type: the operation, such as userLogin, getUserInfo, userSync or bindToPartner.
    explicit CPortalRequest(const CString& type);

    // Appends one attr element; lineBreak puts a carriage return after it.
    void AddValue(const CString& name, const CString& value, bool lineBreak = false);
    CString GetDocument() const;
    // The portal host's servicePortal.do with the document enciphered under the portal key
    // and IV of the settings; partner addresses carry the partner id (bindToPartner).
    CString GetAddress(bool partner = false, const CString& partnerId = kPartnerId) const;

    static constexpr const char16_t* kPartnerId = u"34938";

private:
    CString m_strType;
    CString m_strValues;
};
