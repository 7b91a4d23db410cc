#include "resource_stream.h"

#include "embedded_resource.h"
#include "exceptions.h"

// The bytes are part of the executable's read-only data: nothing is copied or
// released.
TResourceStream::TResourceStream(const std::string& resourceName, const std::string& resourceType) {
    for (const TEmbeddedResource& resource : EmbeddedResources) {
        if (resource.type == resourceType && resource.name == resourceName) {
            memory_ = reinterpret_cast<const std::byte*>(resource.begin);
            size_ = static_cast<std::size_t>(resource.end - resource.begin);
            return;
        }
    }
    throw EResNotFound(resourceName);
}
