// An eraser dab: transparent black whose alpha is the brush tip's, for subtracting blending.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;

void main()
{
	gl_FragColor = vec4(0.0, 0.0, 0.0, S.a * texture2D(Nb, m).a);
}
