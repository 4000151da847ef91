/*
 * Counts the owning handles of an object and deletes it when the last lets go. A separate liveness
 * record, made on first request, lets weak holders learn that the object has died.
 */
#include "engine/core/Object.h"

namespace engine {

Object::~Object() {
    assert(references_ == 0 && "an object was destroyed while handles still owned it");
    if (liveness_) {
        liveness_->alive = false;
        // With weak holders left, the record must outlive the object, since they still read alive
        // from it.
        if (liveness_->weakCount == 0)
            delete liveness_;
    }
}

namespace detail {

void retain(const Object* object) {
    ++object->references_;
}

void release(const Object* object) {
    assert(object->references_ > 0 && "released more often than retained");
    if (--object->references_ == 0)
        delete object;
}

Liveness* liveness(const Object* object) {
    if (!object->liveness_)
        object->liveness_ = new Liveness;
    return object->liveness_;
}

}  // namespace detail
}  // namespace engine
