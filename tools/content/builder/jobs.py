"""Incremental, parallel runs of build steps.

Each step has a digest of everything that it reads (its source text, the files that it includes and
the builder itself). A step whose digest and outputs are unchanged since the last good run is skipped;
a failed step leaves no output and runs again next time. File contents are hashed once and remembered
by size and modification time, so an unchanged build reads little more than directory entries.
"""

import concurrent.futures
import hashlib
import json
import multiprocessing
import os
import traceback
from concurrent.futures import ProcessPoolExecutor
from dataclasses import dataclass, field

from .source import SourceError

STATE_FORMAT = 3  # bump when the state file's layout changes
# No step of the builder takes this long, even on a machine that runs other builds beside it; one
# that does is stuck.
STUCK_SECONDS = 600


@dataclass
class Step:
    key: str  # unique, e.g. "sound audio-ogg/jump.ogg"
    run: object  # a top-level function run(args) -> dict of extra results; raises on failure
    args: dict
    outputs: list  # paths relative to the output folder
    inputs: list = field(default_factory=list)  # files whose contents the result depends on
    recipe: str = ""  # canonical text of the source that the result depends on
    where: tuple = ("", 0)  # (file, line) that an unexpected failure is reported against


class FileHashes:
    def __init__(self, remembered):
        self._remembered = remembered  # path -> [size, mtime_ns, sha]
        self._fresh = {}
        self.seen = {}

    def digest(self, path):
        if path in self.seen:
            return self.seen[path]
        try:
            info = os.stat(path)
        except OSError:
            self.seen[path] = "missing"
            return "missing"
        old = self._remembered.get(path)
        if old and old[0] == info.st_size and old[1] == info.st_mtime_ns:
            sha = old[2]
        else:
            with open(path, "rb") as file:
                sha = hashlib.sha256(file.read()).hexdigest()
        self.seen[path] = sha
        self._fresh[path] = [info.st_size, info.st_mtime_ns, sha]
        return sha

    def remembered(self):
        return dict(self._fresh)


def builder_digest():
    """Hash of the builder's own code: a changed builder rebuilds everything."""
    folder = os.path.dirname(os.path.abspath(__file__))
    sha = hashlib.sha256()
    for name in sorted(os.listdir(folder)):
        if name.endswith(".py"):
            sha.update(name.encode())
            with open(os.path.join(folder, name), "rb") as file:
                sha.update(file.read())
    return sha.hexdigest()


class State:
    def __init__(self, path):
        self.path = path
        self.steps = {}
        self.files = {}
        try:
            with open(path, encoding="utf-8") as file:
                data = json.load(file)
            if data.get("format") == STATE_FORMAT:
                self.steps = data["steps"]
                self.files = data["files"]
        except (OSError, ValueError, KeyError):
            pass

    def save(self):
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        temporary = self.path + ".tmp"
        with open(temporary, "w", encoding="utf-8") as file:
            json.dump({"format": STATE_FORMAT, "steps": self.steps, "files": self.files}, file, sort_keys=True)
        os.replace(temporary, self.path)


def _call(step_run, args):
    try:
        return ("ok", step_run(args))
    except SourceError as error:
        return ("error", str(error))
    except Exception as error:  # noqa: BLE001 - a step's bug must fail that step, not the build
        detail = traceback.format_exc(limit=-2).strip().splitlines()[-1]
        return ("crash", f"{type(error).__name__}: {error} ({detail})")


class Runner:
    """Runs steps in a process pool; keeps the state that makes the next run incremental."""

    def __init__(self, out_dir, state_path, jobs=None):
        self.out_dir = out_dir
        self.state = State(state_path)
        self.hashes = FileHashes(self.state.files)
        self.builder = builder_digest()
        # The cores that this process may run on: a build confined to some of them starts no more.
        self.jobs = jobs or len(os.sched_getaffinity(0)) or 1
        self.errors = []
        self.results = {}
        self.ran = 0
        self.skipped = 0
        self._pool = None

    def pool(self):
        if self._pool is None:
            context = multiprocessing.get_context("fork")
            self._pool = ProcessPoolExecutor(max_workers=self.jobs, mp_context=context)
        return self._pool

    def digest(self, step):
        sha = hashlib.sha256()
        sha.update(self.builder.encode())
        sha.update(step.key.encode())
        sha.update(step.recipe.encode())
        sha.update(json.dumps(step.args, sort_keys=True, default=str).encode())
        for path in step.inputs:
            sha.update(path.encode())
            sha.update(self.hashes.digest(path).encode())
        return sha.hexdigest()

    def _fresh(self, step, digest):
        old = self.state.steps.get(step.key)
        if not old or old["digest"] != digest:
            return False
        return all(os.path.exists(os.path.join(self.out_dir, out)) for out in step.outputs)

    def run(self, steps):
        """Runs one stage of independent steps; returns {key: result} of those that succeeded."""
        pending = []
        results = {}
        for step in steps:
            digest = self.digest(step)
            if self._fresh(step, digest):
                results[step.key] = self.state.steps[step.key].get("result", {})
                self.skipped += 1
            else:
                pending.append((step, digest))
        if len(pending) == 1 or self.jobs == 1:
            outcomes = [_call(step.run, step.args) for step, _ in pending]
        else:
            outcomes = self._run_in_pool(pending)
        for (step, digest), (status, value) in zip(pending, outcomes):
            self.ran += 1
            if status == "ok":
                value = value or {}
                self.state.steps[step.key] = {"digest": digest, "outputs": step.outputs, "result": value}
                results[step.key] = value
                continue
            self.state.steps.pop(step.key, None)
            for out in step.outputs:
                _remove(os.path.join(self.out_dir, out))
            if status == "crash":
                where, line = step.where
                value = f"{where}:{line}: {value}" if line else f"{where}: {value}"
            self.errors.append(value)
        self.results.update(results)
        return results

    def _run_in_pool(self, pending):
        """Outcomes in step order. When no step finishes for STUCK_SECONDS, the unfinished ones fail
        and their workers are stopped: a stuck tool never hangs the build."""
        futures = [self.pool().submit(_call, step.run, step.args) for step, _ in pending]
        waiting = set(futures)
        while waiting:
            done, waiting = concurrent.futures.wait(waiting, timeout=STUCK_SECONDS,
                                                    return_when=concurrent.futures.FIRST_COMPLETED)
            if not done:
                self._stop_pool()
                break
        outcomes = []
        for future in futures:
            if future.done() and not future.cancelled() and future.exception() is None:
                outcomes.append(future.result())
            else:
                outcomes.append(("crash", f"did not finish within {STUCK_SECONDS} s"))
        return outcomes

    def _stop_pool(self):
        pool, self._pool = self._pool, None
        for process in list(getattr(pool, "_processes", {}).values()):
            process.terminate()
        pool.shutdown(wait=False, cancel_futures=True)

    def fail(self, message):
        self.errors.append(message)

    def finish(self, live_keys):
        """Removes the outputs of steps that no longer exist and saves the state."""
        self._removed = sorted(set(self.state.steps) - set(live_keys))
        for key in self._removed:
            for out in self.state.steps[key].get("outputs", []):
                _remove(os.path.join(self.out_dir, out))
            del self.state.steps[key]
        files = {**{p: v for p, v in self.state.files.items() if p in self.hashes.seen}, **self.hashes.remembered()}
        if self.ran or files != self.state.files or self._removed:
            self.state.files = files
            self.state.save()
        if self._pool is not None:
            self._pool.shutdown()


def _remove(path):
    try:
        os.remove(path)
    except OSError:
        pass


def write_if_changed(path, data):
    """Writes bytes atomically, leaving the file (and its time) alone when it already holds them."""
    try:
        with open(path, "rb") as file:
            if file.read() == data:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    temporary = f"{path}.{os.getpid()}.tmp"
    with open(temporary, "wb") as file:
        file.write(data)
    os.replace(temporary, path)


def write_text(args):
    """Step: writes text that planning already made (scenes, shapes, data) to `output`."""
    write_if_changed(args["output"], args["text"].encode("utf-8"))
    return {}
