#pragma once

// The name under which the users folder registers the password retrieval of the lock
// screen's "忘记解锁密码", so that the main window runs it through the page registry. It
// counts nothing: the lock screen has counted its "303" already.

constexpr const char16_t* kUnlockRetrievalDialog = u"找回解锁密码";
