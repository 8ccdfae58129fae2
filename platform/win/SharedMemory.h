#pragma once

// Named shared memory, the stand-in for a paging-file backed file mapping. The name
// is scoped to the program folder. The section lives while some process holds it.

#include "CString.h"

#include <cstddef>
#include <string>

class CNamedSharedMemory {
public:
    CNamedSharedMemory() = default;
    ~CNamedSharedMemory();
    CNamedSharedMemory(const CNamedSharedMemory&) = delete;
    CNamedSharedMemory& operator=(const CNamedSharedMemory&) = delete;

    // Opens an existing section; false when none exists.
    bool Open(const CString& name);
    // Creates a new section of the given size (zero-filled); false when it fails or exists.
    bool Create(const CString& name, std::size_t size);
    void Close();

    bool IsOpen() const { return m_data != nullptr; }
    void* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    // Writes the view back (msync).
    void Flush();

private:
    int m_fd = -1;
    int m_lockFd = -1;
    void* m_data = nullptr;
    std::size_t m_size = 0;
    std::string m_shmName;
    std::string m_lockPath;
};
