#include "services/tween/sequence.h"

#include <utility>

#include "services/tween/sequence_node.h"
#include "services/tween/tween_runner.h"

using namespace engine;

Sequence::Sequence(std::shared_ptr<SequenceNode> node) : Tween(std::move(node)) {}

Sequence Sequence::Create() {
    auto node = std::make_shared<SequenceNode>();
    TweenRunner::Add(node);
    return Sequence(std::move(node));
}

SequenceNode* Sequence::sequence() const { return static_cast<SequenceNode*>(node_.get()); }

Sequence& Sequence::Append(const Tween& tween) {
    if (node_) sequence()->Insert(sequence()->duration, tween.node());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (node_) sequence()->Insert(sequence()->lastInsertTime(), tween.node());
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (node_) sequence()->Insert(atTime, tween.node());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (node_) sequence()->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (node_) sequence()->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (node_) sequence()->InsertCallback(sequence()->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (node_) sequence()->InsertCallback(atTime, std::move(callback));
    return *this;
}
