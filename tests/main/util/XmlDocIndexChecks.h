#pragma once

// Shared check of the XmlDoc tests: after an edit the element index must equal the index
// of the edited text parsed afresh.

#include "XmlDoc.h"

#include <gtest/gtest.h>

inline void ExpectSameIndex(const CXmlDoc& edited) {
    CXmlDoc fresh;
    fresh.SetText(edited.GetDocText());
    ASSERT_EQ(fresh.GetElementCount(), edited.GetElementCount());
    for (int i = 0; i < fresh.GetElementCount(); ++i) {
        SCOPED_TRACE(i);
        const XmlElementRecord& a = fresh.GetRecord(i);
        const XmlElementRecord& b = edited.GetRecord(i);
        EXPECT_EQ(a.start, b.start);
        EXPECT_EQ(a.length, b.length);
        EXPECT_EQ(a.tagLengths, b.tagLengths);
        EXPECT_EQ(a.levelFlags, b.levelFlags);
        EXPECT_EQ(a.parent, b.parent);
        EXPECT_EQ(a.firstChild, b.firstChild);
        EXPECT_EQ(a.nextSibling, b.nextSibling);
        EXPECT_EQ(a.prevSibling, b.prevSibling);
    }
}
