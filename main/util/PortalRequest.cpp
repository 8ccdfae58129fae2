#include "PortalRequest.h"

#include "CommonTool.h"
#include "WebSettings.h"
#include "XmlDoc.h"

CPortalRequest::CPortalRequest(const CString& type) : m_strType(type) {}

void CPortalRequest::AddValue(const CString& name, const CString& value, bool lineBreak) {
    m_strValues += u"<attr name=\"";
    m_strValues += EscapeMarkup(name.GetString(), kXmlEscapeQuotes);
    m_strValues += u"\">";
    m_strValues += EscapeMarkup(value.GetString(), 0);
    m_strValues += u"</attr>";
    if (lineBreak) {
        m_strValues += u"\r";
    }
}

CString CPortalRequest::GetDocument() const {
    CString document = u"<?xml version=\"1.0\" encoding = \"utf-8\"?>\r<request>\r<type>";
    document += EscapeMarkup(m_strType.GetString(), 0);
    document += u"</type>\r<data>\r";
    document += m_strValues;
    document += u"</data></request>";
    return document;
}

CString CPortalRequest::GetAddress(bool partner, const CString& partnerId) const {
    const CString key = CWebSettings::GetPortalCipherKey();
    const CString iv = CWebSettings::GetPortalCipherIV();
    CString address = CWebSettings::GetPortalHost();
    address += u"/federation/commonservice/servicePortal.do?";
    if (partner) {
        address += u"partnerId=" + CCommonTool::UrlEncodeW(partnerId);
    } else {
        address += u"shortName=lmrlmo";
    }
    address += u"&alg=0&cipherCode=";
    address += CCommonTool::EncryptToBase64(GetDocument(), key, iv, TRUE);
    address += u"&iv=";
    address += CCommonTool::UrlEncodeW(iv);
    return address;
}
