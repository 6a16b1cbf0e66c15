// Filing a moved object's box: Bullet's steps one for one, its still neighbours kept.
#include "platform/physics/LeanBroadphase.h"

namespace vg {
namespace {

// Bullet's lists of the objects filed in each stage.
void Unlist(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

void List(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

// Depth first, the second child before the first: the order of Bullet's walks.
template <class Visit>
void Walk(const btDbvt& tree, const btDbvtVolume& bounds, const btDbvtNode* skip,
          btAlignedObjectArray<const btDbvtNode*>& stack, Visit&& visit) {
  if (!tree.m_root) return;
  stack.resize(0);
  stack.push_back(tree.m_root);
  do {
    const btDbvtNode* n = stack[stack.size() - 1];
    stack.pop_back();
    if (n == skip || !Intersect(n->volume, bounds)) continue;
    if (n->isinternal()) {
      stack.push_back(n->childs[0]);
      stack.push_back(n->childs[1]);
    } else {
      visit(n);
    }
  } while (stack.size() > 0);
}

}  // namespace

void LeanBroadphase::Pair(const btDbvtNode* other, btDbvtProxy& moved) {
  m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(other->data), &moved);
  ++m_newpairs;
}

void LeanBroadphase::PairWithMoving(btDbvtProxy& moved) {
  Walk(m_sets[0], moved.leaf->volume, moved.leaf, stack_, [&](const btDbvtNode* n) { Pair(n, moved); });
}

void LeanBroadphase::PairWithStill(btDbvtProxy& moved) {
  const btDbvtVolume& volume = moved.leaf->volume;
  Near& near = near_[&moved];
  if (near.version != stillVersion_ || !near.bounds.Contain(volume)) {
    const btVector3 around(kReach, kReach, kReach);
    near.bounds = btDbvtVolume::FromMM(volume.Mins() - around, volume.Maxs() + around);
    near.version = stillVersion_;
    near.leaves.resize(0);
    Walk(m_sets[1], near.bounds, nullptr, stack_, [&](const btDbvtNode* n) { near.leaves.push_back(n); });
  }
  // Every still leaf that meets the moved one lies among those kept, in the walk's order.
  for (int i = 0; i < near.leaves.size(); ++i)
    if (Intersect(near.leaves[i]->volume, volume)) Pair(near.leaves[i], moved);
}

void LeanBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* dispatcher) {
  if (!enabled_) {
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool docollide = false;
  if (proxy->stage == STAGECOUNT) {
    // From the still objects' tree into the moving ones'.
    m_sets[1].remove(proxy->leaf);
    ++stillVersion_;
    proxy->leaf = m_sets[0].insert(aabb, proxy);
    docollide = true;
  } else {
    ++m_updates_call;
    if (Intersect(proxy->leaf->volume, aabb)) {
      // Moving: filed anew only once it leaves its leaf (grown by the margin and prediction).
      const btVector3 delta = aabbMin - proxy->m_aabbMin;
      btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
      if (delta[0] < 0) velocity[0] = -velocity[0];
      if (delta[1] < 0) velocity[1] = -velocity[1];
      if (delta[2] < 0) velocity[2] = -velocity[2];
      if (m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
        ++m_updates_done;
        docollide = true;
      }
    } else {
      // Teleported.
      m_sets[0].update(proxy->leaf, aabb);
      ++m_updates_done;
      docollide = true;
    }
  }
  Unlist(proxy, m_stageRoots[proxy->stage]);
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  proxy->stage = m_stageCurrent;
  List(proxy, m_stageRoots[m_stageCurrent]);
  if (docollide) {
    m_needcleanup = true;
    if (!m_deferedcollide) {
      PairWithStill(*proxy);
      PairWithMoving(*proxy);
    }
  }
}

void LeanBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) ++stillVersion_;
  near_.erase(proxy);
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void LeanBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Objects that stood still for two steps join the still tree here, and the tree is
  // reshaped a little after each such change.
  const btDbvtNode* root = m_sets[1].m_root;
  const int leaves = m_sets[1].m_leaves;
  const unsigned path = m_sets[1].m_opath;
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  if (m_sets[1].m_root != root || m_sets[1].m_leaves != leaves || m_sets[1].m_opath != path) ++stillVersion_;
}

}  // namespace vg
