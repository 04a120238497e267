# Movie files the movie command opens.
tm_fuzz_target(movie_open LIBS tm_platform tm_tools_movies)
