#pragma once

// The result code of an XML reply of the web service.

#include "CString.h"

// The text of the root element's child "returnCode"; empty for a reply that is not XML
// or has no such element.
CString GetXmlReturnCode(const CString& reply);
