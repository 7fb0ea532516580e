// Colour slider: black to the drawing colour along x.
precision mediump float;

varying vec2 m;

uniform vec4 S;

void main()
{
	gl_FragColor = vec4(S.rgb * m.x, S.a);
}
