// Runs inside the module, before the game starts: the saves on
// IndexedDB-backed storage, and what the game and the page ask of each other.
//
// IndexedDB is reached asynchronously and a copy is whole files: /saves
// lives in memory, read back from IndexedDB before main() runs, and copied
// there after each commit that saved something and when the tab is hidden.
// Each copy is one IndexedDB transaction, made of the files as they stood
// between two frames (no commit is ever half done then), so a reload in the
// middle of one finds the previous copy or this one, never a mixture.
//
// Where IndexedDB is missing (some private windows) or refuses (open throws,
// fails, or a write is refused), /saves stays in memory: the game plays, and
// the page says progress will not be kept (Module.tavlomirSavesNotKept).
// IDBFS reports some failures as success, so a probe database is opened and
// written first, and a copy that reports an error stops the copies.
Module["tavlomirSavesKept"] = true;
function tavlomirSavesNotKept(why) {
  console.warn("saves: progress stays in memory: " + why);
  Module["tavlomirSavesKept"] = false;
  if (Module["tavlomirSavesNotKept"]) {
    Module["tavlomirSavesNotKept"](why);
  }
}

// Calls done(null) when IndexedDB opens and takes a write, done(reason) when not.
function tavlomirProbeIndexedDB(done) {
  var once = function (why) {
    if (done) {
      var d = done;
      done = null;
      d(why);
    }
  };
  var idb = null;
  try {
    idb = typeof indexedDB !== "undefined" ? indexedDB : null;
  } catch (e) {
    return once("IndexedDB cannot be reached: " + e);
  }
  if (!idb) {
    return once("this browser has no IndexedDB here");
  }
  var request;
  try {
    request = idb.open("tavlomir-probe", 1);
  } catch (e) {
    return once("IndexedDB refused to open: " + e);
  }
  request.onupgradeneeded = function () {
    request.result.createObjectStore("probe");
  };
  request.onerror = function (event) {
    event.preventDefault();
    once("IndexedDB refused to open: " + request.error);
  };
  request.onblocked = function () { once("IndexedDB is blocked by another tab"); };
  request.onsuccess = function () {
    var db = request.result;
    try {
      var writing = db.transaction("probe", "readwrite");
      writing.objectStore("probe").put(1, "written");
      writing.oncomplete = function () { db.close(); once(null); };
      writing.onerror = writing.onabort = function () { db.close(); once("IndexedDB refused a write: " + writing.error); };
    } catch (e) {
      db.close();
      once("IndexedDB refused a write: " + e);
    }
  };
}

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/saves");
  addRunDependency("tavlomir-saves");
  tavlomirProbeIndexedDB(function (refused) {
    if (refused) {
      tavlomirSavesNotKept(refused);
      removeRunDependency("tavlomir-saves");
      return;
    }
    FS.mount(IDBFS, {}, "/saves");
    FS.syncfs(true, function (error) {
      if (error) {
        tavlomirSavesNotKept("IndexedDB could not be read: " + error);
      }
      removeRunDependency("tavlomir-saves");
    });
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
    if (!Module["tavlomirSavesKept"]) {
      return;
    }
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
        tavlomirSavesNotKept("the copy to IndexedDB failed: " + error);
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

// Tilt: the motion sensor's pull of gravity in g along the screen's axes as
// it is shown (x right, y up, z out of the screen), the device's axes turned
// by the screen's orientation. The sensor gives the push that holds the
// device up (lying flat, z is +9.8 m/s²), the game reads the pull, as it
// reads its own default (0, -1, 0) for a phone held upright. Some phones
// (iOS) let the page read it only after the player allows it, asked on a tap.
(function () {
  var g = 9.80665;
  function screenAngle() {
    if (typeof screen !== "undefined" && screen.orientation && typeof screen.orientation.angle === "number") {
      return screen.orientation.angle;
    }
    return typeof window.orientation === "number" ? window.orientation : 0;
  }
  function motion(event) {
    var a = event.accelerationIncludingGravity;
    var game = Module["tavlomirGame"];
    if (!a || typeof a.x !== "number" || typeof a.y !== "number" || !game) {
      return;
    }
    var turn = (screenAngle() * Math.PI) / 180;
    var c = Math.cos(turn);
    var s = Math.sin(turn);
    var x = a.x * c - a.y * s;
    var y = a.x * s + a.y * c;
    Module["_tavlomir_tilt"](game, -x / g, -y / g, -(a.z || 0) / g);
    Module["tavlomirTiltSeen"] = true;
  }
  function listen() { window.addEventListener("devicemotion", motion); }
  if (typeof window === "undefined") {
    return;
  }
  if (typeof DeviceMotionEvent !== "undefined" && typeof DeviceMotionEvent.requestPermission === "function") {
    var ask = function () {
      document.removeEventListener("touchend", ask, true);
      document.removeEventListener("click", ask, true);
      DeviceMotionEvent.requestPermission()
        .then(function (state) {
          if (state === "granted") {
            listen();
          }
        })
        .catch(function (error) { console.log("tilt: " + error); });
    };
    document.addEventListener("touchend", ask, true);
    document.addEventListener("click", ask, true);
  } else {
    listen();
  }
})();

// The screen stays on while a level plays (the Wake Lock API, where there
// is one); the browser lets go of the lock when the page hides, so it is
// taken again when the page shows.
(function () {
  var lock = null;
  var wanted = false;
  function take() {
    if (!wanted || lock || document.hidden || typeof navigator === "undefined" || !navigator.wakeLock) {
      return;
    }
    navigator.wakeLock
      .request("screen")
      .then(function (taken) {
        lock = taken;
        taken.addEventListener("release", function () { lock = null; });
        if (!wanted) {
          taken.release();
        }
      })
      .catch(function (error) { console.log("wake lock: " + error); });
  }
  Module["tavlomirKeepAwake"] = function (awake) {
    wanted = awake;
    Module["tavlomirAwakeWanted"] = awake;
    if (awake) {
      take();
    } else if (lock) {
      lock.release();
      lock = null;
    }
  };
  if (typeof document !== "undefined") {
    document.addEventListener("visibilitychange", take);
  }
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
