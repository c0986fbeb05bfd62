// Window backend.
