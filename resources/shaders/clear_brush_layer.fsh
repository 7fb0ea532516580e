// Clears a brush layer to transparent black.
precision mediump float;

void main()
{
	gl_FragColor = vec4(0.0);
}
