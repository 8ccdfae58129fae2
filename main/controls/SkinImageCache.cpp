/*
 * Loads a skin picture on its first request and hands out pointers to the stored object. GetBitmap
 * goes through GetImage, which on a miss reads below the base folder taken at construction.
 */
#include "SkinImageCache.h"

#include "SkinImage.h"
#include "SkinPaint.h"

namespace {

CSkinImageCache* g_instance = nullptr;

} // namespace

CSkinImageCache::CSkinImageCache() : m_baseFolder(CSkinPaint::GetAppPath()) {}

CSkinImageCache::~CSkinImageCache() {
    RemoveAll();
}

CSkinImageCache* CSkinImageCache::GetInstance() {
    if (g_instance == nullptr) {
        g_instance = new CSkinImageCache();
    }
    return g_instance;
}

void CSkinImageCache::ReleaseInstance() {
    delete g_instance;
    g_instance = nullptr;
}

CSkinImage* CSkinImageCache::GetImage(const CString& relativePath) {
    auto found = m_images.find(relativePath);
    if (found == m_images.end()) {
        auto image = std::make_unique<CSkinImage>();
        // A failed load stays cached as an empty image and is not retried.
        image->Load(m_baseFolder + relativePath);
        // Later inserts do not move the image, so the pointer stays good until its entry is
        // removed or the cache released.
        found = m_images.emplace(relativePath, std::move(image)).first;
    }
    return found->second.get();
}

const QImage* CSkinImageCache::GetBitmap(const CString& relativePath) {
    // For a PNG this makes the bitmap, which switches its DrawTransparent from alpha to key
    // colour.
    return GetImage(relativePath)->GetHBitmap();
}

int CSkinImageCache::RemoveImage(const CString& relativePath) {
    return m_images.erase(relativePath) > 0 ? 1 : 0;
}

int CSkinImageCache::RemoveAll() {
    m_images.clear();
    return 1;
}
