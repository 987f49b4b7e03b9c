// Runs inside the module, before the game starts: the saves on
// IndexedDB-backed storage, and what the game and the page ask of each other.
//
// IndexedDB is reached asynchronously and a copy is whole files: /saves
// lives in memory, read back from IndexedDB before main() runs, and copied
// there after each commit that saved something and when the tab is hidden.
// Each copy is one IndexedDB transaction, made of the files as they stood
// between two frames (no commit is ever half done then), so a reload in the
// middle of one finds the previous copy or this one, never a mixture.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/saves");
  FS.mount(IDBFS, {}, "/saves");
  addRunDependency("tavlomir-saves");
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn("saves: IndexedDB could not be read, this visit's progress stays in memory: " + error);
    }
    removeRunDependency("tavlomir-saves");
  });
});

(function () {
  var copying = false;
  var again = false;
  // Each ask for a copy is numbered; a copy covers every ask made before it
  // started. The page's tests wait on these, not on a count of copies: a copy
  // already under way when a commit asks does not hold that commit.
  Module["tavlomirCopyAsks"] = 0;
  Module["tavlomirCopiedThrough"] = 0;
  function copy() {
    if (copying) {
      again = true; // one more copy after this one: it has what changed since
      return;
    }
    copying = true;
    var through = Module["tavlomirCopyAsks"];
    if (Module["onSaveCopyStart"]) {
      Module["onSaveCopyStart"]();
    }
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) {
        console.warn("saves: the copy to IndexedDB failed, the next one tries again: " + error);
      } else {
        Module["tavlomirCopiedThrough"] = through;
      }
      if (again) {
        again = false;
        copy();
      }
    });
  }
  Module["tavlomirSaveFiles"] = function () {
    Module["tavlomirCopyAsks"]++;
    copy();
  };
})();

Module["tavlomirEnded"] = Module["tavlomirEnded"] || function () {};
Module["tavlomirFailed"] = Module["tavlomirFailed"] || function () {};

// The game's answer to one simulator command (state, object, expect, hash,
// tree, vehicle or store; web_game.hpp), as parsed JSON: for the page's tests.
Module["tavlomirAsk"] = function (line) {
  if (!Module["tavlomirGame"]) {
    return null;
  }
  return JSON.parse(ccall("tavlomir_answer", "string", ["number", "string"], [Module["tavlomirGame"], line]));
};
