"""Radicale's own file-system storage, with two changes for the sync benchmark, where every
new card would otherwise cost as much as all the cards before it (an upload of the full bench
book's 115,534 cards would take days):
- whether a new card's UID is taken already is looked up in a set kept per address book,
  instead of by reading every card the address book holds;
- the cache and history folders are swept for stale entries once every 1,000 cards written,
  instead of after each one;
- a card named in a listing or a report is read without first reading the whole folder to
  see that no other file's name differs from its own in case only (a check for file systems
  that ignore case, which this one does not), and the names a multiget asks for are looked up
  in a set of the folder's names instead of in a list of them. Without that a listing of the
  full book (PROPFIND, Depth 1) took more than half an hour, and each multiget of 250 cards
  seconds, for every client.
What the server answers is unchanged, and every client in the benchmark meets the same server.
Used as: [storage] type = radicale_uidindex, with this folder on PYTHONPATH."""

import os

from radicale import pathutils
from radicale.storage import multifilesystem

_uids = {}  # address book path -> the UIDs of its cards
_writes = {}  # address book path -> cards written since its last sweep
SWEEP_EVERY = 1000


class Collection(multifilesystem.Collection):

    def has_uid(self, uid):
        uids = _uids.get(self.path)
        if uids is None:
            uids = _uids[self.path] = {item.uid for item in self.get_all()}
        return uid in uids

    def upload(self, href, item):
        result = super().upload(href, item)
        uids = _uids.get(self.path)
        if uids is not None:
            uids.add(item.uid)
        return result

    def _swept(self):
        n = _writes.get(self.path, 0) + 1
        _writes[self.path] = n % SWEEP_EVERY
        return n % SWEEP_EVERY == 1

    def _clean_item_cache(self):
        if self._swept():
            super()._clean_item_cache()

    def _clean_history(self):
        if _writes.get(self.path, 0) == 1:  # counted by _clean_item_cache just before
            super()._clean_history()

    def _get(self, href, verify_href=True):
        if verify_href and not pathutils.is_safe_filesystem_path_component(href):
            return None
        return super()._get(href, verify_href=False)

    def get_multi(self, hrefs):
        files = None
        for href in hrefs:
            if files is None:
                files = set(os.listdir(self._filesystem_path))
            path = os.path.join(self._filesystem_path, href)
            if (not pathutils.is_safe_filesystem_path_component(href) or
                    href not in files and os.path.lexists(path)):
                yield (href, None)
            else:
                yield (href, self._get(href, verify_href=False))

    def delete(self, href=None):
        _uids.pop(self.path, None)  # read again when next asked
        super().delete(href)


class Storage(multifilesystem.Storage):
    _collection_class = Collection
