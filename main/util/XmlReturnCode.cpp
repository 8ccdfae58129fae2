/*
 * Parses the reply as a document, moves to its root, then reads one child's data by name.
 */
#include "XmlReturnCode.h"

#include "XmlDoc.h"

CString GetXmlReturnCode(const CString& reply) {
    CXmlDoc xml;
    if (reply.IsEmpty() || !xml.SetText(reply)) {
        return CString();
    }
    xml.ResetPosition();
    if (!xml.FindElement() || !xml.FindChildElement(u"returnCode")) {
        return CString();
    }
    return xml.GetChildData();
}
